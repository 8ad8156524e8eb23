// What the portable core needs from the application: where its files live and how to show
// a message box. The application fills it in; tests capture the messages.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace quillo {

// What a message tells the user, by what they must do about it: an error (something failed:
// a file not read or not saved, a download), a warning (input refused or taken only in part)
// or information (a report of what was done). The box shows the icon of its kind.
enum class MessageKind { error, warning, information };

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // A modal box with a title, a text and an OK button; the application chooses the owner.
    virtual void showMessage(MessageKind kind, const wchar_t* title, const wchar_t* text) = 0;
};

struct CoreContext {
    CoreContext() = default;
    CoreContext(std::filesystem::path folder, MessageSink* sink, std::wstring address = {})
        : dataFolder(std::move(folder)), messages(sink), ratesAddress(std::move(address)) {}

    std::filesystem::path dataFolder;  // holds "Currencies.txt" and "Quillo.txt"
    MessageSink* messages = nullptr;   // may be null: messages are then dropped
    // The address Download rates fetches from, as the rates messages name it (a password
    // as ***); empty: the build's own (ratesDownloadUrl).
    std::wstring ratesAddress;
};

inline void showMessage(const CoreContext& ctx, MessageKind kind, const wchar_t* title,
                        const wchar_t* text) {
    if (ctx.messages != nullptr) ctx.messages->showMessage(kind, title, text);
}

}  // namespace quillo
