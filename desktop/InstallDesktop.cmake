# Installs Tarnuk for a desktop, run by `cmake --install` (scripts/install wraps it):
#
#   PREFIX/lib/tarnuk/tarnuk      the program, which keeps tarnuk.dat and TEMP beside itself
#   PREFIX/bin/tarnuk             a link to it (the program finds its folder through the link)
#   DATA/applications/tarnuk.desktop
#   DATA/mime/packages/tarnuk.xml the two file types, for the extensions no other type claims
#   DATA/metainfo/org.tarnuk.Tarnuk.metainfo.xml
#   DATA/icons/hicolor/.../apps/tarnuk.svg and tarnuk.png at every size
#   PREFIX/lib/tarnuk/install-manifest.txt   what the install made, for the uninstall
#
# DATA is PREFIX/share, or $TARNUK_INSTALL_DATADIR when it is set (scripts/install sets it to
# $XDG_DATA_HOME for an install without --prefix). Tarnuk becomes no type's default: where
# another type (a Jw_cad under Wine registers application/x-wine-extension-jws) already claims
# *.jws or *.jwk, Tarnuk adds itself to that type's applications and claims the extension for
# no type of its own. The desktop and MIME databases are updated where their tools are installed
# (not for a DESTDIR install, whose tree is not yet where it will be used).
#
# Set by the install rules: TARNUK_PROGRAM (the built program), TARNUK_ICON_FOLDER (the built
# icons), TARNUK_DESKTOP_SOURCE (this folder), TARNUK_STAGE (a folder of the build for the
# generated files).

cmake_minimum_required(VERSION 3.25)

set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix MATCHES "\n")
  message(FATAL_ERROR "An install prefix cannot hold a line break")
endif()
if(DEFINED ENV{TARNUK_INSTALL_DATADIR} AND NOT "$ENV{TARNUK_INSTALL_DATADIR}" STREQUAL "")
  set(data "$ENV{TARNUK_INSTALL_DATADIR}")
else()
  set(data "${prefix}/share")
endif()
set(destdir "$ENV{DESTDIR}")
set(libdir "${prefix}/lib/tarnuk")
set(bindir "${prefix}/bin")
set(manifest "${libdir}/install-manifest.txt")
set(own_types application/x-jw-cad-jws application/x-jw-cad-jwk)

# What an earlier install made stays in the manifest: installing twice makes nothing new.
set(made_files)
set(made_folders)
set(made_caches)
if(EXISTS "${destdir}${manifest}")
  file(STRINGS "${destdir}${manifest}" old_lines)
  foreach(line IN LISTS old_lines)
    if(line MATCHES "^file (.*)$")
      list(APPEND made_files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^folder (.*)$")
      list(APPEND made_folders "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^cache (.*)$")
      list(APPEND made_caches "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

# Notes the folders above `path` that are not there yet, outermost first.
function(note_new_folders path)
  set(new)
  get_filename_component(folder "${path}" DIRECTORY)
  while(NOT folder STREQUAL "" AND NOT folder STREQUAL "/" AND NOT EXISTS "${destdir}${folder}")
    list(PREPEND new "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
  set(all ${made_folders} ${new})
  list(REMOVE_DUPLICATES all)
  set(made_folders ${all} PARENT_SCOPE)
endfunction()

# Installs one file under the name `target` (an absolute path without DESTDIR).
function(install_one source target permissions)
  note_new_folders("${target}")
  get_filename_component(folder "${target}" DIRECTORY)
  get_filename_component(name "${target}" NAME)
  get_filename_component(source_name "${source}" NAME)
  if(NOT source_name STREQUAL name)
    set(renamed "${TARNUK_STAGE}/rename/${name}")
    file(MAKE_DIRECTORY "${TARNUK_STAGE}/rename")
    file(COPY_FILE "${source}" "${renamed}")
    set(source "${renamed}")
  endif()
  # file(INSTALL) puts DESTDIR before the folder itself.
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILE_PERMISSIONS ${permissions}
       FILES "${source}")
  set(all ${made_files} "${target}")
  list(REMOVE_DUPLICATES all)
  set(made_files ${all} PARENT_SCOPE)
  set(made_folders ${made_folders} PARENT_SCOPE)
endfunction()

# ---- the types other packages claim for the two extensions

# Every MIME database a file manager reads: the one installed to, the user's and the system's.
set(databases "${destdir}${data}/mime")
if(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
  list(APPEND databases "$ENV{XDG_DATA_HOME}/mime")
elseif(DEFINED ENV{HOME})
  list(APPEND databases "$ENV{HOME}/.local/share/mime")
endif()
set(system_dirs "$ENV{XDG_DATA_DIRS}")
if(system_dirs STREQUAL "")
  set(system_dirs "/usr/local/share:/usr/share")
endif()
string(REPLACE ":" ";" system_dirs "${system_dirs}")
foreach(dir IN LISTS system_dirs)
  if(NOT dir STREQUAL "")
    list(APPEND databases "${dir}/mime")
  endif()
endforeach()
list(REMOVE_DUPLICATES databases)

set(claims_jws)
set(claims_jwk)
foreach(database IN LISTS databases)
  if(NOT EXISTS "${database}/globs2")
    continue()
  endif()
  # Lines "weight:type:glob[:flags]"; a glob matches in any case unless its flags say cs.
  file(STRINGS "${database}/globs2" globs REGEX "^[0-9]+:")
  foreach(line IN LISTS globs)
    string(REPLACE ":" ";" fields "${line}")
    list(LENGTH fields count)
    if(count LESS 3)
      continue()
    endif()
    list(GET fields 1 type)
    list(GET fields 2 glob)
    string(TOLOWER "${glob}" glob)
    if(type IN_LIST own_types)
      continue()
    endif()
    if(glob STREQUAL "*.jws")
      list(APPEND claims_jws "${type}")
    elseif(glob STREQUAL "*.jwk")
      list(APPEND claims_jwk "${type}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES claims_jws)
list(REMOVE_DUPLICATES claims_jwk)

# ---- the generated files

# Each extension: the types that claim it, or Tarnuk's own type for it in the package.
set(package_jws [=[
  <mime-type type="application/x-jw-cad-jws">
    <comment>Jw_cad symbol file</comment>
    <comment xml:lang="ja">Jw_cad 図形ファイル</comment>
    <magic priority="50">
      <match type="string" offset="0" value="JwsData"/>
    </magic>
    <glob pattern="*.jws"/>
  </mime-type>
]=])
set(package_jwk [=[
  <mime-type type="application/x-jw-cad-jwk">
    <comment>Jw_cad symbol file (DOS)</comment>
    <comment xml:lang="ja">Jw_cad 図形ファイル（DOS 版）</comment>
    <glob pattern="*.jwk"/>
  </mime-type>
]=])
set(mime_types)
set(package_types)
foreach(ext jws jwk)
  if(claims_${ext})
    list(APPEND mime_types ${claims_${ext}})
  else()
    list(APPEND mime_types application/x-jw-cad-${ext})
    string(APPEND package_types "${package_${ext}}")
  endif()
endforeach()
list(REMOVE_DUPLICATES mime_types)
list(JOIN mime_types ";" TARNUK_MIME_TYPES)
string(APPEND TARNUK_MIME_TYPES ";")

# The command by its whole path, so that the entry works where PREFIX/bin is not on the PATH of
# the desktop session. Quoted as a desktop entry's Exec key asks: within double quotes, ", `, $
# and \ are escaped with \, and every \ of the key's value is written twice.
set(exec "${bindir}/tarnuk")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" TARNUK_EXEC "${exec}")

file(MAKE_DIRECTORY "${TARNUK_STAGE}")
configure_file("${TARNUK_DESKTOP_SOURCE}/tarnuk.desktop.in" "${TARNUK_STAGE}/tarnuk.desktop" @ONLY)
set(package "${TARNUK_STAGE}/tarnuk.xml")
file(WRITE "${package}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
     "${package_types}</mime-info>\n")

# ---- the files

set(program_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
set(data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install_one("${TARNUK_PROGRAM}" "${libdir}/tarnuk" "${program_permissions}")
install_one("${TARNUK_STAGE}/tarnuk.desktop" "${data}/applications/tarnuk.desktop"
            "${data_permissions}")
# A package without a type (both extensions claimed) is left out.
if(package_types)
  install_one("${package}" "${data}/mime/packages/tarnuk.xml" "${data_permissions}")
elseif(EXISTS "${destdir}${data}/mime/packages/tarnuk.xml")
  file(REMOVE "${destdir}${data}/mime/packages/tarnuk.xml")
endif()
install_one("${TARNUK_DESKTOP_SOURCE}/org.tarnuk.Tarnuk.metainfo.xml"
            "${data}/metainfo/org.tarnuk.Tarnuk.metainfo.xml" "${data_permissions}")
install_one("${TARNUK_ICON_FOLDER}/tarnuk.svg" "${data}/icons/hicolor/scalable/apps/tarnuk.svg"
            "${data_permissions}")
foreach(size 16 22 24 32 48 64 128 256)
  install_one("${TARNUK_ICON_FOLDER}/tarnuk-${size}.png"
              "${data}/icons/hicolor/${size}x${size}/apps/tarnuk.png" "${data_permissions}")
endforeach()

# The command: a relative link, so that the tree can be moved whole.
note_new_folders("${bindir}/tarnuk")
file(MAKE_DIRECTORY "${destdir}${bindir}")
file(REMOVE "${destdir}${bindir}/tarnuk")
file(RELATIVE_PATH link_target "${bindir}" "${libdir}/tarnuk")
file(CREATE_LINK "${link_target}" "${destdir}${bindir}/tarnuk" SYMBOLIC)
message(STATUS "Installing: ${destdir}${bindir}/tarnuk -> ${link_target}")
list(APPEND made_files "${bindir}/tarnuk")
list(REMOVE_DUPLICATES made_files)

# ---- the databases

# The files a database tool makes that were not there before are the install's too.
function(update_database tool folder)
  find_program(tool_path "${tool}" NO_CACHE)
  if(NOT tool_path OR NOT destdir STREQUAL "")
    return()
  endif()
  file(GLOB_RECURSE before LIST_DIRECTORIES true "${folder}/*")
  execute_process(COMMAND "${tool_path}" "${folder}" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(WARNING "${tool} ${folder} failed: ${errors}")
  endif()
  file(GLOB_RECURSE after LIST_DIRECTORIES true "${folder}/*")
  set(caches ${made_caches})
  set(folders ${made_folders})
  foreach(path IN LISTS after)
    if(path IN_LIST before OR path IN_LIST made_files)
      continue()
    endif()
    if(IS_DIRECTORY "${path}")
      list(APPEND folders "${path}")
    else()
      list(APPEND caches "${path}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES caches)
  list(REMOVE_DUPLICATES folders)
  set(made_caches ${caches} PARENT_SCOPE)
  set(made_folders ${folders} PARENT_SCOPE)
  message(STATUS "Updated: ${folder}")
endfunction()

update_database(update-mime-database "${data}/mime")
update_database(update-desktop-database "${data}/applications")

# ---- the manifest

# In order, so that installing twice writes the same manifest.
list(APPEND made_files "${manifest}")
foreach(group made_files made_caches made_folders)
  list(REMOVE_DUPLICATES ${group})
  list(SORT ${group})
endforeach()
set(lines "datadir ${data}\n")
foreach(path IN LISTS made_files)
  string(APPEND lines "file ${path}\n")
endforeach()
foreach(path IN LISTS made_caches)
  string(APPEND lines "cache ${path}\n")
endforeach()
foreach(path IN LISTS made_folders)
  string(APPEND lines "folder ${path}\n")
endforeach()
file(WRITE "${destdir}${manifest}" "${lines}")
message(STATUS "Installing: ${destdir}${manifest}")
