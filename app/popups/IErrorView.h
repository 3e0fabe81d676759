#pragma once

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

// The installer-error popup's view as its presenter sees it.
struct IErrorView {
    typedef boost::signals2::signal<void()>::slot_type Slot;

    virtual boost::signals2::connection ConnectClose(Slot slot) = 0;
    virtual void Close() = 0;
    virtual void ShowErrorCode(int code) = 0;

protected:
    ~IErrorView() = default;
};
