#pragma once
// Resource id of the common-controls manifest of a program that starts its window libraries late
// (kept out of the process manifest, id 1): until StartWindowLibraries activates it, windows such
// as "STATIC" come from the system's own classes and do not load the common controls. Kept free of
// C++ so that resource scripts can include it.
#define QVT_LATE_CONTROLS_MANIFEST_ID 101
