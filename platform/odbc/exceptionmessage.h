// The text of a caught exception, fit to show or log: what the driver said
// for a database error, the message of any other std::exception, and a
// plain "Unknown error" for anything else.
//
//   try { ... }
//   catch (const std::exception& e) { ui::ShowError(ExceptionMessage(e)); }
//   catch (...) { Log(ExceptionMessage(std::current_exception())); }
#pragma once

#include <QString>
#include <exception>

QString ExceptionMessage(const std::exception& e);
QString ExceptionMessage(const std::exception_ptr& e);
