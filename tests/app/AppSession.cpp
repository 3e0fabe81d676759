#include "AppSession.h"

#include "app/RunningWorkers.h"
#include "app/ViewHolderImpl.h"
#include "fixtures/gui/MessagePump.h"
#include "fixtures/gui/PageGeometry.h"
#include "gui/wrappers/Jquery.h"
#include "kit/Kit.h"

#include <stdexcept>

namespace AppFixtures {
namespace {

void CALLBACK AppendText(LPCWSTR characters, UINT count, LPVOID parameter)
{
    static_cast<std::wstring*>(parameter)->append(characters, count);
}

}  // namespace

AppSession::AppSession()
{
    ViewHolderImpl& holder = ViewHolderSingleton::Instance();
    holder.SetInstance(GetModuleHandleW(nullptr));
    holder.Init();
    GuiFixtures::PumpPending();
}

AppSession::~AppSession()
{
    GuiFixtures::PumpUntil([] { return RunningWorkers::Count() == 0; }, 60000);
}

MainFrame& AppSession::Frame() const
{
    const boost::shared_ptr<MainFrame> frame =
        boost::dynamic_pointer_cast<MainFrame>(ViewHolderSingleton::Instance().GetMainFrame());
    if (!frame)
        throw std::logic_error("no main window");
    return *frame;
}

HWND AppSession::Window() const
{
    return Frame().GetHwnd();
}

bool AppSession::WindowExists() const
{
    return Window() != nullptr && IsWindow(Window());
}

void AppSession::Click(const char* selector)
{
    GuiFixtures::PostClick(Window(), selector);
    GuiFixtures::PumpPending();
}

bool AppSession::WaitForCompletion(DWORD milliseconds)
{
    return GuiFixtures::PumpUntil(
        [this] { return !WindowExists() || (!IsDisabled("#find-reference") && !IsDisabled("#product")); },
        milliseconds);
}

bool AppSession::WaitForClose(DWORD milliseconds)
{
    return GuiFixtures::PumpUntil([this] { return !WindowExists(); }, milliseconds);
}

std::wstring AppSession::State() const
{
    const std::vector<std::wstring> texts = Texts("#state");
    return texts.empty() ? std::wstring() : texts.front();
}

bool AppSession::IsDisabled(const char* selector) const
{
    const jquery::element_list elements = jquery::host(Window()).select(selector);
    if (elements.empty())
        throw std::logic_error(std::string("no element ") + selector);
    UINT state = 0;
    HtmlKit::GetElementState(elements[0], &state);
    return (state & HtmlKit::StateDisabled) != 0;
}

std::vector<std::wstring> AppSession::Texts(const char* selector) const
{
    std::vector<std::wstring> texts;
    for (const htmlayout::dom::element& element : jquery::host(Window()).select(selector)) {
        std::wstring text;
        HtmlKit::GetElementText(element, &AppendText, &text);
        texts.push_back(text);
    }
    return texts;
}

}  // namespace AppFixtures
