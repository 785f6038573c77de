#pragma once

// Holds the run for as many milliseconds as the environment variable `variable` (named
// KESTRUNE_TEST_ONLY_...) gives, so that a test can meet the run at a chosen step; nothing
// when it is not set.
void test_only_pause(const char* variable);
