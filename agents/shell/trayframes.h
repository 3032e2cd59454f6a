// The frames of the agent's animated tray icon: the programs' application
// icon with a light in its corner that changes colour.
#pragma once

#include <QIcon>
#include <QList>

QList<QIcon> AgentTrayFrames();
