/*
 * Describes what the kit hands to element handlers and to the window's notification procedure.
 * Group bits form the mask of events an element handler takes. Most parameter records begin with a
 * command word, and every notification record starts with NMHDR, whose code field carries one of
 * the notification codes.
 */
#pragma once

// Element event groups, their parameter records, and the window notifications.

#include "kit/Kit.h"

namespace HtmlKit {

// The groups are powers of two, so they combine into a mask, for example GroupMouse | GroupKey =
// 0x3. GroupAll sets the low 16 bits, which cover every group here, while GroupInitialization is 0
// and so adds no bit.
enum EventGroup : UINT {
    GroupInitialization = 0x0,
    GroupMouse = 0x1,
    GroupKey = 0x2,
    GroupFocus = 0x4,
    GroupScroll = 0x8,
    GroupTimer = 0x10,
    GroupSize = 0x20,
    GroupDraw = 0x40,
    GroupDataArrived = 0x80,
    GroupBehaviorEvent = 0x100,
    GroupMethodCall = 0x200,
    GroupExchange = 0x1000,
    GroupGesture = 0x2000,
    GroupAll = 0xFFFF,
};

// Bits added to an event's command word.
const UINT PhaseSinking = 0x8000;   // delivered from the root down to the target
// A handler recovers the command by masking these bits off. MouseDown seen while sinking, after a
// handler has answered TRUE, arrives as 0x18004, and 0x18004 & ~(PhaseSinking | EventHandled) is
// 4.
const UINT EventHandled = 0x10000;  // a handler already answered TRUE

enum InitializationCommand : UINT { InitDetached = 0, InitAttached = 1 };
struct InitializationParams {
    UINT cmd;
};

enum MouseCommand : UINT {
    MouseEnter = 0,
    MouseLeave = 1,
    MouseMove = 2,
    MouseUp = 3,
    MouseDown = 4,
    MouseDoubleClick = 5,
    MouseWheel = 6,
};
// Each flag is a distinct bit, so several buttons or keys can be reported at once, for example
// ControlKeyPressed | ShiftKeyPressed = 3.
enum MouseButtons : UINT { MainButton = 1, PropButton = 2, MiddleButton = 4 };
enum KeyboardStates : UINT { ControlKeyPressed = 1, ShiftKeyPressed = 2, AltKeyPressed = 4 };
struct MouseParams {
    UINT cmd;
    HElement target;
    POINT pos;          // in the target's box
    POINT posDocument;  // in the document (client area)
    UINT buttonState;
    UINT altState;
    UINT cursorType;
    BOOL isOnIcon;
    HElement dragging;
    UINT dragMode;
    int wheelDelta;     // MouseWheel: WM_MOUSEWHEEL's delta
};

enum KeyCommand : UINT { KeyDown = 0, KeyUp = 1, KeyChar = 2 };
struct KeyParams {
    UINT cmd;
    HElement target;
    UINT keyCode;
    UINT altState;
};

enum FocusCommand : UINT { FocusLost = 0, FocusGot = 1 };
struct FocusParams {
    UINT cmd;
    HElement target;
    BOOL byMouseClick;
    BOOL cancel;
};

// The commands are numbered from 0 in order, so ScrollPosition is 6.
enum ScrollCommand : UINT { ScrollHome = 0, ScrollEnd, ScrollStepPlus, ScrollStepMinus, ScrollPagePlus, ScrollPageMinus, ScrollPosition };
struct ScrollParams {
    UINT cmd;
    HElement target;
    int pos;
    BOOL vertical;
};

struct TimerParams {
    UINT_PTR timerId;
};

enum DrawCommand : UINT { DrawBackground = 0, DrawContent = 1, DrawForeground = 2 };
struct DrawParams {
    UINT cmd;
    HDC hdc;
    RECT area;
    UINT reserved;
};

struct DataArrivedParams {
    HElement initiator;
    const BYTE* data;
    UINT dataSize;
    UINT dataType;
    UINT status;
    LPCWSTR uri;
};

enum BehaviorCommand : UINT {
    ButtonClick = 0,
    ButtonPress = 1,
    ButtonStateChanged = 2,
    EditValueChanging = 3,
    EditValueChanged = 4,
    SelectSelectionChanged = 5,
    SelectStateChanged = 6,
    PopupRequest = 7,
    PopupReady = 8,
    PopupDismissed = 9,
    MenuItemActive = 0xA,
    MenuItemClick = 0xB,
};
struct BehaviorEventParams {
    UINT cmd;
    HElement target;   // the element that raised the event
    HElement source;   // the element the event is delivered to
    UINT_PTR reason;
    Value data;
};

// MethodParams and ScriptCallParams both begin with methodId. A handler can read that field first
// and treat the record as ScriptCallParams when it equals 255.
const UINT ScriptCallMethod = 255;
struct MethodParams {
    UINT methodId;
};
struct ScriptCallParams {
    UINT methodId;      // ScriptCallMethod
    const char* name;
    Value* argv;
    UINT argc;
    Value result;
};

struct ExchangeParams {
    UINT cmd;
    HElement target;
    POINT pos;
    POINT posView;
    UINT mode;
    Value data;
};

struct GestureParams {
    UINT cmd;
    HElement target;
    POINT pos;
    POINT posView;
    UINT flags;
    UINT deltaTime;
    SIZE deltaXY;
    double deltaV;
};

// Window notifications: every record starts with the standard NMHDR.
enum NotificationCode : UINT {
    // The codes run one by one from 2816 (0xB00) to 2826, and NotifyDialogCreated stands apart at
    // 2831.
    NotifyCreateControl = 2816,
    NotifyLoadData = 2817,
    NotifyControlCreated = 2818,
    NotifyDataLoaded = 2819,
    NotifyDocumentComplete = 2820,
    NotifyUpdateUi = 2821,
    NotifyDestroyControl = 2822,
    NotifyAttachBehavior = 2823,
    NotifyBehaviorChanged = 2824,
    NotifyDialogCloseRequest = 2825,
    NotifyDocumentLoaded = 2826,
    NotifyDialogCreated = 2831,
};

// Message the kit passes to the notification procedure.
const UINT NotificationMessage = WM_NOTIFY;

enum ResourceType : UINT { ResourceHtml = 0, ResourceImage = 1, ResourceStyle = 2, ResourceCursor = 3, ResourceScript = 4, ResourceRaw = 5, ResourceFont = 6 };

// This record and those below reach the notification procedure as its LPARAM record, and
// header.code tells which one arrived.
struct CreateControlRecord {
    NMHDR header;
    HElement element;
    HWND parentWindow;
    HWND controlWindow;   // out
    INT_PTR reserved1;
    INT_PTR reserved2;
};

struct DestroyControlRecord {
    NMHDR header;
    HElement element;
    HWND controlWindow;
};

struct LoadDataRecord {
    NMHDR header;
    LPCWSTR uri;          // absolute within the page root, starting with "/"
    LPVOID outData;
    UINT outDataSize;
    UINT dataType;        // ResourceType
    HElement principal;
    HElement initiator;
};

struct DataLoadedRecord {
    NMHDR header;
    LPCWSTR uri;
    LPCVOID data;
    UINT dataSize;
    UINT dataType;
    UINT status;          // 0 when data arrived
};

// The three out fields match the inputs of AttachEventHandler: a procedure of the ElementEventProc
// type, an LPVOID tag and a UINT group mask.
struct AttachBehaviorRecord {
    NMHDR header;
    HElement element;
    const char* behaviorName;
    ElementEventProc elementProc;  // out
    LPVOID elementTag;             // out
    UINT elementEvents;            // out
};

struct DialogCloseRecord {
    NMHDR header;
    BOOL cancel;
};

} // namespace HtmlKit
