// Reading primitives for the work-file parsers: each returns FRF_OK, FRF_READ_FAILED
// when the read ran into the end, or FRF_BAD_FORMAT when a must-be value differs.
#pragma once

#include "engine/frf_result.h"
#include "engine/frf_stream.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// Returns from the calling parser with the first result that is not FRF_OK.
#define FRF_TRY(expression)                                                                                  \
    do {                                                                                                     \
        int frfResult_ = (expression);                                                                       \
        if (frfResult_ != ::engine::FRF_OK) return frfResult_;                                               \
    } while (0)

namespace engine {

inline int ReadU8(FrfStream& s, uint8_t& value) {
    return s.ReadU8(value) ? FRF_OK : FRF_READ_FAILED;
}
inline int ReadU16(FrfStream& s, uint16_t& value) {
    return s.ReadU16(value) ? FRF_OK : FRF_READ_FAILED;
}
inline int ReadU32(FrfStream& s, uint32_t& value) {
    return s.ReadU32(value) ? FRF_OK : FRF_READ_FAILED;
}

// A value that is read and not interpreted.
inline int IgnoreU8(FrfStream& s) {
    uint8_t v;
    return ReadU8(s, v);
}
inline int IgnoreU16(FrfStream& s) {
    uint16_t v;
    return ReadU16(s, v);
}
inline int IgnoreU32(FrfStream& s) {
    uint32_t v;
    return ReadU32(s, v);
}

inline int ExpectU8(FrfStream& s, uint8_t expected) {
    uint8_t v;
    FRF_TRY(ReadU8(s, v));
    return v == expected ? FRF_OK : FRF_BAD_FORMAT;
}
inline int ExpectU8In(FrfStream& s, std::initializer_list<uint8_t> allowed) {
    uint8_t v;
    FRF_TRY(ReadU8(s, v));
    for (uint8_t a : allowed)
        if (v == a) return FRF_OK;
    return FRF_BAD_FORMAT;
}
inline int ExpectU16(FrfStream& s, uint16_t expected) {
    uint16_t v;
    FRF_TRY(ReadU16(s, v));
    return v == expected ? FRF_OK : FRF_BAD_FORMAT;
}
inline int ExpectU32(FrfStream& s, uint32_t expected) {
    uint32_t v;
    FRF_TRY(ReadU32(s, v));
    return v == expected ? FRF_OK : FRF_BAD_FORMAT;
}
// count u8 zero bytes
inline int ExpectZeros(FrfStream& s, int count) {
    for (int i = 0; i < count; ++i) FRF_TRY(ExpectU8(s, 0));
    return FRF_OK;
}

// A u8 count, or 255 followed by the count as a u32.
inline int ReadCount(FrfStream& s, uint32_t& count) {
    uint8_t small;
    FRF_TRY(ReadU8(s, small));
    if (small != 255) {
        count = small;
        return FRF_OK;
    }
    return ReadU32(s, count);
}

// u8 n, then skip(n) when it is not 0.
inline int SkipCountedBytes(FrfStream& s) {
    uint8_t n;
    FRF_TRY(ReadU8(s, n));
    if (n != 0) s.Skip(n);
    return FRF_OK;
}
// u8 n, then skip(2*n) when it is not 0.
inline int SkipCountedUnits(FrfStream& s) {
    uint8_t n;
    FRF_TRY(ReadU8(s, n));
    if (n != 0) s.Skip(2u * n);
    return FRF_OK;
}

// n UTF-16 units into a field of capacity bytes; a text that does not fit is a read failure.
inline int ReadText(FrfStream& s, std::string& field, std::size_t capacity, uint64_t n) {
    return s.ReadWideText(field, capacity, n) != 0 ? FRF_OK : FRF_READ_FAILED;
}

// u8 L, then L units into a field of capacity bytes.
inline int ReadShortText(FrfStream& s, std::string& field, std::size_t capacity) {
    uint8_t n;
    FRF_TRY(ReadU8(s, n));
    return ReadText(s, field, capacity, n);
}

// The end of a version-6 frame: u8 p, twice more p, u16 0; a step for each field.
inline int ReadVersion6FrameEnd(FrfStream& s, int& step) {
    uint8_t p;
    ++step;
    FRF_TRY(ReadU8(s, p));
    ++step;
    FRF_TRY(ExpectU8(s, p));
    ++step;
    FRF_TRY(ExpectU8(s, p));
    ++step;
    return ExpectU16(s, 0);
}

// The 29-byte name that ends a version-27 layout, compared without letter case.
int ExpectExtendedLayoutName(FrfStream& s);

} // namespace engine
