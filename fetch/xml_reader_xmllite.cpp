// The XML reader with XmlLite, the system's own reader on Windows. A document type declaration
// is parsed only as far as its name: the reading ends there (the callback stops it), and no
// entity is ever expanded beyond a small bound should one be reached all the same.
#include <shlwapi.h>
#include <windows.h>
// The reader's interface id is defined here, not only declared: no import library carries it.
#include <initguid.h>
#include <xmllite.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fetch/xml_reader.h"
#include "text/utf8.h"

namespace quillo {

namespace {

constexpr LONG_PTR kMaxEntityExpansion = 1000;

template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

std::string hresultText(HRESULT code) {
    char text[32];
    std::snprintf(text, sizeof text, "error 0x%08lX", static_cast<unsigned long>(code));
    return text;
}

}  // namespace

struct XmlReader::State {
    IXmlReader* reader = nullptr;
    bool stopped = false;
    HRESULT failure = S_OK;
    UINT line = 0;
    UINT column = 0;
};

namespace {

void notePosition(XmlReader::State& state) {
    state.reader->GetLineNumber(&state.line);
    state.reader->GetLinePosition(&state.column);
}

std::string qualifiedName(IXmlReader* reader) {
    const wchar_t* name = nullptr;
    UINT length = 0;
    if (FAILED(reader->GetQualifiedName(&name, &length)) || name == nullptr) return {};
    return utf8::encode(std::wstring_view(name, length));
}

std::string value(IXmlReader* reader) {
    const wchar_t* text = nullptr;
    UINT length = 0;
    if (FAILED(reader->GetValue(&text, &length)) || text == nullptr) return {};
    return utf8::encode(std::wstring_view(text, length));
}

// An element's start, with its attributes; its end at once when it is empty ("<Cube/>").
void reportElement(XmlReader::State& state, const XmlCallbacks& callbacks) {
    IXmlReader* reader = state.reader;
    notePosition(state);
    const std::string name = qualifiedName(reader);
    const bool empty = reader->IsEmptyElement() != FALSE;
    std::vector<std::string> texts;
    for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK;
         more = reader->MoveToNextAttribute()) {
        texts.push_back(qualifiedName(reader));
        texts.push_back(value(reader));
    }
    reader->MoveToElement();
    std::vector<const char*> attributes;
    for (const std::string& text : texts)
        attributes.push_back(text.c_str());
    attributes.push_back(nullptr);
    callbacks.start(callbacks.user, name.c_str(), attributes.data());
    if (empty && !state.stopped) callbacks.end(callbacks.user, name.c_str());
}

// Some readers (Wine's) cannot parse a declaration with an internal subset and fail inside it,
// before any element. Such a declaration is reported all the same, with the name written after
// "<!DOCTYPE", as one that was read: a document that has one is refused either way.
void reportUnreadDoctype(XmlReader::State& state, std::string_view xml,
                         const XmlCallbacks& callbacks) {
    const std::size_t at = xml.find("<!DOCTYPE");
    if (at == std::string_view::npos) return;
    std::string_view rest = xml.substr(at + 9);
    const std::size_t begin = rest.find_first_not_of(" \t\r\n");
    rest.remove_prefix(begin == std::string_view::npos ? rest.size() : begin);
    const std::string name(rest.substr(0, rest.find_first_of(" \t\r\n[>")));
    state.line = 1;
    for (const char c : xml.substr(0, at))
        state.line += c == '\n' ? 1 : 0;
    callbacks.doctype(callbacks.user, name.c_str());
}

}  // namespace

XmlReader::XmlReader() : state_(std::make_unique<State>()) {
    if (FAILED(CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&state_->reader), nullptr)))
        state_->reader = nullptr;
}

XmlReader::~XmlReader() {
    release(state_->reader);
}

bool XmlReader::ready() const {
    return state_->reader != nullptr;
}

bool XmlReader::read(std::string_view xml, const XmlCallbacks& callbacks) {
    IXmlReader* reader = state_->reader;
    IStream* input =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), static_cast<UINT>(xml.size()));
    if (input == nullptr) {
        state_->failure = E_OUTOFMEMORY;
        return false;
    }
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
    reader->SetProperty(XmlReaderProperty_MaxEntityExpansion, kMaxEntityExpansion);
    HRESULT result = reader->SetInput(input);
    XmlNodeType type = XmlNodeType_None;
    bool sawElement = false;
    while (SUCCEEDED(result) && !state_->stopped && (result = reader->Read(&type)) == S_OK) {
        if (type == XmlNodeType_Element) {
            sawElement = true;
            reportElement(*state_, callbacks);
        } else if (type == XmlNodeType_EndElement) {
            notePosition(*state_);
            callbacks.end(callbacks.user, qualifiedName(reader).c_str());
        } else if (type == XmlNodeType_DocumentType) {
            notePosition(*state_);
            callbacks.doctype(callbacks.user, qualifiedName(reader).c_str());
        }
    }
    if (FAILED(result)) {
        state_->failure = result;
        notePosition(*state_);
        if (!sawElement) reportUnreadDoctype(*state_, xml, callbacks);
    }
    reader->SetInput(nullptr);
    release(input);
    return SUCCEEDED(result) && !state_->stopped;
}

void XmlReader::stop() {
    state_->stopped = true;
}

long XmlReader::line() const {
    return static_cast<long>(state_->line);
}

long XmlReader::column() const {
    return static_cast<long>(state_->column);
}

std::string XmlReader::error() const {
    if (state_->stopped) return {};
    return hresultText(state_->failure);
}

}  // namespace quillo
