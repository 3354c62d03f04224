/*
 * Keeps the settings of a conversion and does its arithmetic on single values. The setters store a
 * digit count as the grid factor or tolerance it stands for, and the getters find the count again
 * by comparing with limits between the possible values. The curve number is the one value that
 * changes while entities are converted, so lines have to pass through in source order.
 */
#include "convert/JwTrans.h"

#include <algorithm>
#include <cmath>

namespace tarnuk {

TJwTrans::TJwTrans() : mojiFont(u"ＭＳ ゴシック") {}

TJwTrans::~TJwTrans() = default;

// ---- settings

void TJwTrans::SetKeta(int32_t k) {
    k = std::clamp(k, 0, 6);
    keta = 1.0;
    for (int32_t i = 0; i < k; ++i)
        keta *= 10.0;
}

void TJwTrans::SetMarume(int32_t m) {
    marume = m != 0;
}

void TJwTrans::SetLenZero(int32_t l) {
    lzero = l != 0;
}

void TJwTrans::SetSeido(int32_t d) {
    d = std::clamp(d, 0, 6);
    static constexpr double kSteps[7] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
    seido = kSteps[d] + 1e-12;
}

int32_t TJwTrans::GetKeta() const {
    const double limits[6] = {5, 50, 500, 5000, 50000, 500000};
    for (int32_t i = 0; i < 6; ++i)
        if (keta < limits[i]) return i;
    return 6;
}

int32_t TJwTrans::GetMarume() const {
    return marume ? 1 : 0;
}

int32_t TJwTrans::GetLenZero() const {
    return lzero ? 1 : 0;
}

int32_t TJwTrans::GetSeido() const {
    // The added 1e-12 does not disturb the search: d = 3 is stored as about 0.001, which first
    // exceeds 0.0005 and gives 3. The initial 0.0 exceeds no limit and gives 6.
    const double limits[6] = {0.5, 0.05, 0.005, 0.0005, 0.00005, 0.000005};
    for (int32_t i = 0; i < 6; ++i)
        if (seido > limits[i]) return i;
    return 6;
}

// ---- value operations

namespace {

// Int(v * f + h) / f with the product and the sum in extended precision; negative values and zero
// are rounded on their absolute value and take the minus sign (so zero gives -0).
double RoundOnGrid(float x, long double f, long double h) {
    const long double v = static_cast<double>(x);
    // With f = 10 and h = 0.5, 1.25 becomes trunc(13.0) / 10 = 1.3, and -1.25 gives -1.3.
    if (v > 0) return static_cast<double>(std::trunc(v * f + h) / f);
    return static_cast<double>(-std::trunc(-v * f + h) / f);
}

} // namespace

double TJwTrans::RoundKeta(float x) const {
    return RoundOnGrid(x, keta, marume ? 0.0L : 0.5L);
}

double TJwTrans::RoundByFactor(float x, double f) {
    return RoundOnGrid(x, f, 0.5L);
}

int32_t TJwTrans::JwcPenColor(int32_t color) {
    if (color >= 1 && color <= 6) return color;
    if (color == 7) return 9;
    return 1;
}

int32_t TJwTrans::CurveNoFromFlag(uint8_t flag) {
    // Bit 0x80 continues the current curve and wins over 0x40, which starts the next one.
    if (flag & 0x80) {
        if (curveNo <= 0) curveNo = 1;
        return curveNo;
    }
    if (flag & 0x40) {
        // Stops at 5000, so later curves share that number.
        curveNo = std::min(curveNo + 1, 5000);
        return curveNo;
    }
    return 0;
}

uint16_t TJwTrans::LineSFlg(uint8_t, uint8_t flg2, uint8_t flg3) {
    return static_cast<uint16_t>((flg2 & 0x20) | ((flg3 & 0xB8) << 8));
}

uint16_t TJwTrans::ArcSFlg(uint8_t, uint8_t flg2, uint8_t) {
    return static_cast<uint16_t>(flg2 & 0xF0);
}

uint16_t TJwTrans::TenSFlg(uint8_t flg1, uint8_t) {
    return static_cast<uint16_t>(flg1 & 0xF0);
}

uint16_t TJwTrans::MojiSFlg(uint8_t flg1, uint8_t flg2) {
    return static_cast<uint16_t>((flg1 & 0xF0) | (flg2 << 8));
}

} // namespace tarnuk
