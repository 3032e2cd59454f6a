// quenmail: the e-mail agent. Started with the data area, user and password
// on its command line it runs unattended; where no display is available it
// runs without a window.
#include "agents/mail/mainscreen.h"
#include "agents/shell/agentmain.h"

int main(int argc, char** argv) {
    return RunAgent(argc, argv, quenmail::Identity(),
                    [] { return std::make_unique<quenmail::Tmainscreen>(); });
}
