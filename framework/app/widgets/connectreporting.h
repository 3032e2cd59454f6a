// Connects a signal to a window's handler so that what the handler raises
// is reported as a handler error (ReportingErrors): the handler holds no
// try/catch of its own unless it recovers from the error.
//
//   ConnectReporting(btnAssociate, &QPushButton::clicked, this, &TUsers::btnAssociateClick);
//   ConnectReporting(pcUsers, &QTabWidget::currentChanged, this, &TUsers::pcUsersChange);
//
// The handler takes the first of the signal's arguments it declares (as
// with QObject::connect), and its error boxes open over the receiver.
#pragma once

#include <QObject>
#include <QWidget>
#include <type_traits>

#include "framework/app/widgets/handlererror.h"

namespace connectreporting {

template <class Slot>
struct SlotArgs;
template <class C, class R, class... A>
struct SlotArgs<R (C::*)(A...)> {
    using Type = std::type_identity<void(A...)>;
};
template <class C, class R, class... A>
struct SlotArgs<R (C::*)(A...) const> {
    using Type = std::type_identity<void(A...)>;
};

template <class Receiver, class Slot, class... A>
auto Reporting(Receiver* receiver, Slot slot, std::type_identity<void(A...)>) {
    return [receiver, slot](A... args) {
        ReportingErrors(receiver, [&] { (receiver->*slot)(std::forward<A>(args)...); });
    };
}

}  // namespace connectreporting

template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection ConnectReporting(Sender* sender, Signal signal, Receiver* receiver,
                                         Slot slot) {
    static_assert(std::is_base_of_v<QWidget, Receiver>, "the receiver is a window or control");
    return QObject::connect(sender, signal, receiver,
                            connectreporting::Reporting(
                                receiver, slot, typename connectreporting::SlotArgs<Slot>::Type{}));
}
