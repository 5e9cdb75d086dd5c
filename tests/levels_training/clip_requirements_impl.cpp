// The clip requirement checks, built into this suite as well.
#include "tests/assets/clip_requirements.cpp"  // NOLINT(bugprone-suspicious-include)
