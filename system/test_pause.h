#pragma once

// Holds the run for as many milliseconds as the environment variable `variable` (named
// KESTRUNE_TEST_ONLY_...) gives, so that a test can meet the run at a chosen step; nothing
// when it is not set.
void test_only_pause(const char* variable);

// True at the one call, counted from 1, that the environment variable `variable` (named
// KESTRUNE_TEST_ONLY_...) gives, so that a test can make one step fail as the system rarely
// makes it fail; false at every other call and when it is not set.
bool test_only_failure(const char* variable);

// Holds the run for five minutes, far longer than a test waits, at the one call, counted from
// 1, that the environment variable `variable` (named KESTRUNE_TEST_ONLY_...) gives, so that a
// test can stop the run at that moment; nothing at every other call and when it is not set.
void test_only_hold(const char* variable);
