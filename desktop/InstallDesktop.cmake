# Installs Tarnuk for a desktop, run by `cmake --install` (scripts/install wraps it):
#
#   PREFIX/lib/tarnuk/tarnuk      the program, which keeps tarnuk.dat and TEMP beside itself
#   PREFIX/bin/tarnuk             a relative link to it (the program finds its folder through it)
#   DATA/applications/org.tarnuk.Tarnuk.desktop
#   DATA/mime/packages/org.tarnuk.Tarnuk.xml    the two file types
#   DATA/metainfo/org.tarnuk.Tarnuk.metainfo.xml
#   DATA/icons/hicolor/scalable/apps/org.tarnuk.Tarnuk.svg, and
#   DATA/icons/hicolor/NxN/apps/org.tarnuk.Tarnuk.png at every size
#
# DATA is PREFIX/share, or $TARNUK_INSTALL_DATADIR when it is set (scripts/install sets it to
# $XDG_DATA_HOME for an install without --prefix). The tree depends on PREFIX and DATA alone,
# never on what else is installed: the types are always Tarnuk's own, weighted below any other
# type claiming *.jws or *.jwk (a Jw_cad under Wine registers application/x-wine-extension-jws),
# and the entry names Wine's types beside them, so that Tarnuk is offered for a .jws whichever
# type it has, and is the default only where nothing else opens it. Nothing here records what
# was installed: the manifest is scripts/install's. The desktop and MIME databases are updated
# where their tools are installed (not for a DESTDIR install, whose tree is not yet where it
# will be used).
#
# Set by the install rules: TARNUK_PROGRAM (the built program), TARNUK_ICON_FOLDER (the built
# icons), TARNUK_ICON_SIZES (their sizes), TARNUK_DESKTOP_SOURCE (this folder).

cmake_minimum_required(VERSION 3.25)

set(prefix "${CMAKE_INSTALL_PREFIX}")
if(DEFINED ENV{TARNUK_INSTALL_DATADIR} AND NOT "$ENV{TARNUK_INSTALL_DATADIR}" STREQUAL "")
  set(data "$ENV{TARNUK_INSTALL_DATADIR}")
else()
  set(data "${prefix}/share")
endif()
# A line break would end the entry's Exec line; a % in Exec is a field code to the desktop,
# however it is escaped; a \ is taken apart by CMake's own path handling.
if(prefix MATCHES "[\n%\\\\]")
  message(FATAL_ERROR "An install prefix cannot hold a line break, % or \\: ${prefix}")
endif()
if(data MATCHES "[\n\\\\]")
  message(FATAL_ERROR "A data folder cannot hold a line break or \\: ${data}")
endif()
set(destdir "$ENV{DESTDIR}")
set(libdir "${prefix}/lib/tarnuk")
set(bindir "${prefix}/bin")
set(id org.tarnuk.Tarnuk)

# Installs `source` as `target` (an absolute path without DESTDIR, which file(INSTALL) adds).
function(install_one source target permissions)
  get_filename_component(folder "${target}" DIRECTORY)
  get_filename_component(name "${target}" NAME)
  file(INSTALL DESTINATION "${folder}" TYPE FILE RENAME "${name}"
       FILE_PERMISSIONS ${permissions} FILES "${source}")
endfunction()

# The command by its whole path, so that the entry works where PREFIX/bin is not on the PATH of
# the desktop session. Quoted as a desktop entry's Exec key asks: within double quotes, ", ` and
# $ are escaped with \, and every \ of the key's value is written twice.
set(exec "${bindir}/tarnuk")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" TARNUK_EXEC "${exec}")

set(program_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
set(data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install_one("${TARNUK_PROGRAM}" "${libdir}/tarnuk" "${program_permissions}")
# The entry is written where it goes, not into the build tree, which may not be the installer's.
file(READ "${TARNUK_DESKTOP_SOURCE}/${id}.desktop.in" entry)
string(CONFIGURE "${entry}" entry @ONLY)
set(entry_file "${destdir}${data}/applications/${id}.desktop")
message(STATUS "Installing: ${entry_file}")
file(WRITE "${entry_file}" "${entry}")
file(CHMOD "${entry_file}" FILE_PERMISSIONS ${data_permissions})
install_one("${TARNUK_DESKTOP_SOURCE}/${id}.mime.xml" "${data}/mime/packages/${id}.xml"
            "${data_permissions}")
install_one("${TARNUK_DESKTOP_SOURCE}/${id}.metainfo.xml" "${data}/metainfo/${id}.metainfo.xml"
            "${data_permissions}")
install_one("${TARNUK_ICON_FOLDER}/${id}.svg" "${data}/icons/hicolor/scalable/apps/${id}.svg"
            "${data_permissions}")
foreach(size IN LISTS TARNUK_ICON_SIZES)
  install_one("${TARNUK_ICON_FOLDER}/${id}-${size}.png"
              "${data}/icons/hicolor/${size}x${size}/apps/${id}.png" "${data_permissions}")
endforeach()

# The command: a relative link, so that the tree can be moved whole.
file(MAKE_DIRECTORY "${destdir}${bindir}")
file(REMOVE "${destdir}${bindir}/tarnuk")
file(RELATIVE_PATH link_target "${bindir}" "${libdir}/tarnuk")
file(CREATE_LINK "${link_target}" "${destdir}${bindir}/tarnuk" SYMBOLIC)
message(STATUS "Installing: ${destdir}${bindir}/tarnuk -> ${link_target}")

# The databases, where the tree is in use.
function(update_database tool folder)
  find_program(tool_path "${tool}" NO_CACHE)
  if(NOT tool_path)
    return()
  endif()
  execute_process(COMMAND "${tool_path}" "${folder}" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_VARIABLE errors)
  if(status EQUAL 0)
    message(STATUS "Updated: ${folder}")
  else()
    message(WARNING "${tool} ${folder} failed: ${errors}")
  endif()
endfunction()
if(destdir STREQUAL "")
  update_database(update-mime-database "${data}/mime")
  update_database(update-desktop-database "${data}/applications")
endif()
