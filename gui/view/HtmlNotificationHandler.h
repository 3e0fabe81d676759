#pragma once

// HtmlNotificationHandler: the kit's window notifications as ten virtual operations of the
// class T that derives from it. NotifyProc is given to the kit with the T object as its
// parameter; nothing an operation throws reaches the kit (the answer is then 0).

#include "gui/wrappers/Behavior.h"
#include "kit/Events.h"

template <class T>
struct HtmlNotificationHandler {
    virtual LRESULT OnCreateControl(HtmlKit::CreateControlRecord* record) { return 0; }
    virtual LRESULT OnControlCreated(HtmlKit::CreateControlRecord* record) { return 0; }
    virtual LRESULT OnDestroyControl(HtmlKit::DestroyControlRecord* record) { return 0; }
    virtual LRESULT OnLoadData(HtmlKit::LoadDataRecord* record) { return 0; }
    virtual LRESULT OnDataLoaded(HtmlKit::DataLoadedRecord* record) { return 0; }
    virtual LRESULT OnDocumentComplete() { return 0; }
    virtual LRESULT OnDocumentLoaded() { return 0; }
    // A named behavior registered with htmlayout::behavior serves the element, if any.
    virtual LRESULT OnAttachBehavior(HtmlKit::AttachBehaviorRecord* record)
    {
        htmlayout::behavior::connect(record);
        return 0;
    }
    virtual LRESULT OnDialogCreated(NMHDR* record) { return 0; }
    virtual LRESULT OnDialogCloseRequest(HtmlKit::DialogCloseRecord* record) { return 0; }

    // The kit's notification procedure; parameter is the T object.
    static LRESULT CALLBACK NotifyProc(UINT message, WPARAM wParam, LPARAM record, LPVOID parameter)
    {
        if (!parameter || !record)
            return 0;
        try {
            return Route(*static_cast<T*>(parameter), reinterpret_cast<NMHDR*>(record));
        } catch (...) {
            return 0;
        }
    }

protected:
    HtmlNotificationHandler() = default;
    ~HtmlNotificationHandler() = default;

private:
    static LRESULT Route(HtmlNotificationHandler& handler, NMHDR* header)
    {
        using namespace HtmlKit;
        switch (header->code) {
        case NotifyCreateControl:
            return handler.OnCreateControl(reinterpret_cast<CreateControlRecord*>(header));
        case NotifyLoadData:
            return handler.OnLoadData(reinterpret_cast<LoadDataRecord*>(header));
        case NotifyControlCreated:
            return handler.OnControlCreated(reinterpret_cast<CreateControlRecord*>(header));
        case NotifyDataLoaded:
            return handler.OnDataLoaded(reinterpret_cast<DataLoadedRecord*>(header));
        case NotifyDocumentComplete:
            return handler.OnDocumentComplete();
        case NotifyDestroyControl:
            return handler.OnDestroyControl(reinterpret_cast<DestroyControlRecord*>(header));
        case NotifyAttachBehavior:
            return handler.OnAttachBehavior(reinterpret_cast<AttachBehaviorRecord*>(header));
        case NotifyDialogCloseRequest:
            return handler.OnDialogCloseRequest(reinterpret_cast<DialogCloseRecord*>(header));
        case NotifyDocumentLoaded:
            return handler.OnDocumentLoaded();
        case NotifyDialogCreated:
            return handler.OnDialogCreated(header);
        default:
            return 0;
        }
    }
};
