// The screen designer's data controls: what each data kind of the palette
// is made of, and its binding to a field of one of the window's own data
// sources (those its controls already show, by the source's objectName).
// Install once before any window is designed or a saved layout is applied.
//
//   InstallDesignControls();
#pragma once

void InstallDesignControls();
