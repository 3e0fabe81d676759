/*
 * Turns the kit's element-event callback into virtual calls on an object of the class that derives
 * from this template. ElementProc casts its tag to T and passes it to Route. Route switches on the
 * event group, casts the parameter block to the matching type and calls one operation. Each
 * default operation does nothing and answers FALSE, so a derived class overrides only the events
 * it handles. One handler object serves every element of the window it is attached to.
 */
#pragma once

// HtmlEventHandler: the kit's element events of a window as sixteen virtual operations of
// the class T that derives from it. ElementProc is attached to the window with the T
// object as its tag; nothing an operation throws reaches the kit (the answer is then 0).

#include "kit/Events.h"

template <class T>
struct HtmlEventHandler {
    virtual void OnDetached(HtmlKit::HElement element) {}
    virtual void OnAttached(HtmlKit::HElement element) {}
    // Returns this object by default; Route never calls it.
    virtual HtmlEventHandler* GetHandler(HtmlKit::HElement element) { return this; }
    virtual BOOL OnMouse(HtmlKit::HElement element, HtmlKit::MouseParams* params) { return FALSE; }
    virtual BOOL OnKey(HtmlKit::HElement element, HtmlKit::KeyParams* params) { return FALSE; }
    virtual BOOL OnFocus(HtmlKit::HElement element, HtmlKit::FocusParams* params) { return FALSE; }
    virtual BOOL OnTimer(HtmlKit::HElement element, HtmlKit::TimerParams* params) { return FALSE; }
    virtual void OnSize(HtmlKit::HElement element) {}
    virtual BOOL OnScroll(HtmlKit::HElement element, HtmlKit::ScrollParams* params) { return FALSE; }
    virtual BOOL OnDraw(HtmlKit::HElement element, HtmlKit::DrawParams* params) { return FALSE; }
    virtual BOOL OnMethodCall(HtmlKit::HElement element, HtmlKit::MethodParams* params) { return FALSE; }
    virtual BOOL OnScriptCall(HtmlKit::HElement element, HtmlKit::ScriptCallParams* params) { return FALSE; }
    virtual BOOL OnBehaviorEvent(HtmlKit::HElement element, HtmlKit::BehaviorEventParams* params) { return FALSE; }
    virtual BOOL OnDataArrived(HtmlKit::HElement element, HtmlKit::DataArrivedParams* params) { return FALSE; }
    virtual BOOL OnGesture(HtmlKit::HElement element, HtmlKit::GestureParams* params) { return FALSE; }
    virtual BOOL OnExchange(HtmlKit::HElement element, HtmlKit::ExchangeParams* params) { return FALSE; }

    // The kit's element-event procedure; tag is the T object.
    static BOOL CALLBACK ElementProc(LPVOID tag, HtmlKit::HElement element, UINT group, LPVOID parameters)
    {
        if (!tag)
            return FALSE;
        try {
            return Route(*static_cast<T*>(tag), element, group, parameters);
        } catch (...) {
            return FALSE;
        }
    }

protected:
    HtmlEventHandler() = default;
    // The destructor is protected and not virtual, so outside code cannot delete an object through
    // a pointer to this base.
    ~HtmlEventHandler() = default;

private:
    static BOOL Route(HtmlEventHandler& handler, HtmlKit::HElement element, UINT group, LPVOID parameters)
    {
        using namespace HtmlKit;
        switch (group) {
        // Initialization always answers TRUE. The attach and detach commands call their operation;
        // any other command calls nothing.
        case GroupInitialization: {
            const UINT command = static_cast<InitializationParams*>(parameters)->cmd;
            if (command == InitDetached)
                handler.OnDetached(element);
            else if (command == InitAttached)
                handler.OnAttached(element);
            return TRUE;
        }
        case GroupMouse:
            return handler.OnMouse(element, static_cast<MouseParams*>(parameters));
        case GroupKey:
            return handler.OnKey(element, static_cast<KeyParams*>(parameters));
        case GroupFocus:
            return handler.OnFocus(element, static_cast<FocusParams*>(parameters));
        case GroupScroll:
            return handler.OnScroll(element, static_cast<ScrollParams*>(parameters));
        case GroupTimer:
            return handler.OnTimer(element, static_cast<TimerParams*>(parameters));
        // Size events answer FALSE whatever OnSize does.
        case GroupSize:
            handler.OnSize(element);
            return FALSE;
        case GroupDraw:
            return handler.OnDraw(element, static_cast<DrawParams*>(parameters));
        case GroupDataArrived:
            return handler.OnDataArrived(element, static_cast<DataArrivedParams*>(parameters));
        case GroupBehaviorEvent:
            return handler.OnBehaviorEvent(element, static_cast<BehaviorEventParams*>(parameters));
        case GroupMethodCall:
            // A method call whose id is ScriptCallMethod carries a ScriptCallParams block and goes
            // to OnScriptCall. Every other id goes to OnMethodCall with the plain MethodParams.
            if (static_cast<MethodParams*>(parameters)->methodId == ScriptCallMethod)
                return handler.OnScriptCall(element, static_cast<ScriptCallParams*>(parameters));
            return handler.OnMethodCall(element, static_cast<MethodParams*>(parameters));
        case GroupExchange:
            return handler.OnExchange(element, static_cast<ExchangeParams*>(parameters));
        case GroupGesture:
            return handler.OnGesture(element, static_cast<GestureParams*>(parameters));
        // Any group not listed above answers FALSE without a call.
        default:
            return FALSE;
        }
    }
};
