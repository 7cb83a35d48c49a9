// The three standard streams of the process, made sure of before anything
// else opens a file.
#pragma once

// A standard stream that the program was started without is opened on
// /dev/null for reading: input then reads as ended, output fails as a
// device would, and no directory that the run opens takes its number.
void KeepStandardStreamsTaken();
