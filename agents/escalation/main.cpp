// qxescal: the escalation agent. Started with the data area, user and
// password on its command line it runs unattended; where no display is
// available it runs without a window.
#include "agents/escalation/mainscreen.h"
#include "agents/shell/agentmain.h"

int main(int argc, char** argv) {
    return RunAgent(argc, argv, qxescal::Identity(),
                    [] { return std::make_unique<qxescal::Tmainscreen>(); });
}
