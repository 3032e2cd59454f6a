// The start of an agent program. Where no display is available the agent
// runs without a window (the offscreen platform), and then only with data
// area, user and password on its command line. The password is wiped from
// the process list; the agent's form logs in with the arguments and runs
// until it is quit. Returns the program's exit code: 2 for a headless start
// without the three arguments, 1 when FormCreate refuses.
//
//   int main(int argc, char** argv) {
//       return RunAgent(argc, argv, quenmail::Identity(),
//                       [] { return std::make_unique<quenmail::Tmainscreen>(); });
//   }
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class TAgentWindow;
struct TAgentIdentity;

// Chooses the offscreen platform when there is no display; call before the
// application object is made. True when it did.
bool UseOffscreenWithoutDisplay();

int RunAgent(int argc, char** argv, const TAgentIdentity& identity,
             const std::function<std::unique_ptr<TAgentWindow>()>& makeWindow);

// The start every agent shares, for an agent with a window of its own: the
// application, the login arguments taken (password wiped) and the headless
// check, then `run` with the arguments, which returns the exit code.
int RunAgentProgram(int argc, char** argv, const TAgentIdentity& identity,
                    const std::function<int(const QStringList& arguments)>& run);
