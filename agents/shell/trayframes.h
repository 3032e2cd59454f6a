// The frames of the agent's animated tray icon: an envelope whose flap
// light runs round.
#pragma once

#include <QIcon>
#include <QList>

QList<QIcon> AgentTrayFrames();
