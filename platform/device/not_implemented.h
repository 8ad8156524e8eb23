// What the stand-in leaves out of a call it implements. A program that passes a flag or value
// the stand-in does not implement would otherwise see the stand-in behave differently from the
// real call without a word; instead the first such use of each call and value writes one line on
// standard error ("platform: DrawTextW: flags 0x400 are not implemented, ignored"), in every
// build. The program itself never meets one: its script tests check that standard error stays
// empty.
#pragma once

namespace platform {

// `call` was given `flags` of which those outside `implemented` are left out.
void checkImplementedFlags(const char* call, unsigned flags, unsigned implemented);
// `call` was given a value (a command, a style) the stand-in treats as another.
void noteUnimplementedValue(const char* call, const char* argument, long value, const char* taken);

}  // namespace platform
