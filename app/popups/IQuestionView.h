#pragma once

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

// A yes/no popup's view as its presenter sees it: the close button, "#yes", "#no".
struct IQuestionView {
    typedef boost::signals2::signal<void()>::slot_type Slot;

    virtual boost::signals2::connection ConnectClose(Slot slot) = 0;
    virtual boost::signals2::connection ConnectYes(Slot slot) = 0;
    virtual boost::signals2::connection ConnectNo(Slot slot) = 0;
    virtual void Close() = 0;

protected:
    ~IQuestionView() = default;
};

// The exit question and the restart question: one shape, two interfaces.
struct IConfirmExitView : IQuestionView {
protected:
    ~IConfirmExitView() = default;
};

struct IRestartView : IQuestionView {
protected:
    ~IRestartView() = default;
};
