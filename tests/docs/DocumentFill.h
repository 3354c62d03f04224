#pragma once

// An archive document with something in every part that the life-cycle operations empty, set
// or keep: header counts and extents, tables, entities, a definition, the tree, the working
// fields.

#include "core/JwwTypes.h"
#include "docs/ArchiveBody.h"

namespace tarnuk::testing {

template <class Doc>
void FillDocument(Doc& d) {
    d.Enthd.jwVer = 420;
    d.Enthd.n1 = 2;
    d.Enthd.n2 = 1;
    if constexpr (requires { d.Enthd.Mx1; }) {
        d.Enthd.Mx1 = -1;
        d.Enthd.My2 = 9;
    }
    if constexpr (requires { d.Enthd.BasePoint_x; }) d.Enthd.BasePoint_x = 3;
    d.EntLgrp.resize(16);
    d.EntLgrp[4].aStrGLayName = u"壁";
    d.EntLgrp[4].adScale = 50;
    d.EntMoj.resize(10);
    d.EntLine.resize(1000);
    d.EntLineN = 1;
    d.EntMoji.resize(1000);
    d.EntMoji[0].str = u"文字";
    d.EntMojiN = 1;
    d.EntNo = {{EntTypeLine, 0}, {EntTypeMoji, 0}};
    TEntJwwBlockDef def;
    def.strName = u"部品";
    def.mLine.resize(3);
    def.mLineN = 3;
    d.EntBlockDef = {def};
    d.EntBlockDefN = 1;
    d.EntBlockTree.resize(2);
    d.EntBlockTreeN = 2;
    d.EntBlockNum = 1;
    d.BlockTreeState = TBlockTreeState::TooLarge;
    d.FileOutOpt = 32;
    d.FontNames = {u"ＭＳ ゴシック"};
    d.FontNameN = 1;
    d.MojiEncode = true;
    d.BindImage.resize(1);
    d.BindImageN = 1;
    d.BindImageFolder = u"/tmp/TEMP/";
    d.BindImageExp = true;
    d.BindImageExr = true;
    d.myMinWx = 1;
    d.myMaxWy = 2;
}

} // namespace tarnuk::testing
