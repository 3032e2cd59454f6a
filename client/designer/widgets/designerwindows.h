// Registers the screen designer's list of screens by class name.
#pragma once

void RegisterDesignerWindows();
