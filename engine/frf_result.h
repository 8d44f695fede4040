// Result codes shared by every work-file parser.
#pragma once

namespace engine {

enum FrfResult {
    FRF_BLOCK_DONE = 2,   // a text block was read completely
    FRF_OK = 10,          // the section was read and accepted
    FRF_READ_FAILED = 11, // a read ran into the end, or a text did not fit its field
    FRF_BAD_FORMAT = 12,  // a marker or value was not what it must be
    FRF_LAST_FRAME = 20,  // a text frame ended the frame sequence early; no trailer follows
};

// Frame readers return 1 on success; callers treat everything but these as success.
inline bool FrfFailed(int result) {
    return result == FRF_READ_FAILED || result == FRF_BAD_FORMAT;
}

} // namespace engine
