/*
 * Copies the arguments after the program name; with exactly three, zeroes the third in place.
 */
#include "framework/login/commandline.h"

#include <cstring>

QStringList TakeLoginArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() == 3) std::memset(argv[3], 0, std::strlen(argv[3]));
    return arguments;
}
