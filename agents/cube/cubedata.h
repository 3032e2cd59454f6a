// TData: quencube's data module: the connection Hdbc1, TUsers and
// SQLCommand of every program, and the settings row TSystemParams, read
// when it connects. Its log lines are written whole.
//
//   TData data(login, clock);
//   data.Open(dsn, kind, user, password);
//   QString file = data.TSystemParams.FieldByName("cubefile").AsString();
#pragma once

#include "agents/shell/agentdata.h"

namespace quencube {

class TData : public TAgentData {
public:
    TData(const TLoginState& login, const TClock& clock);

    TOEDataSet TSystemParams;  // qxcontrl

protected:
    void AfterConnect() override;
};

}  // namespace quencube
