/*
 * Sets up quencube's data module. The settings query on qxcontrl is prepared in the constructor
 * and opened only in AfterConnect, once Hdbc1 has a connection.
 */
#include "agents/cube/cubedata.h"

namespace quencube {

TData::TData(const TLoginState& login, const TClock& clock)
    : TAgentData(login, clock, QStringLiteral("quencube")), TSystemParams(&Hdbc1) {
    LogTextLength = 0;
    TSystemParams.SetSQL(QStringLiteral("select * from qxcontrl"));
}

void TData::AfterConnect() { TSystemParams.Open(); }

}  // namespace quencube
