#pragma once

// Seconds from the process's creation to now, by the system clock: what a
// start-up costs before main's first line.
double SecondsSinceProcessCreation();
