// The XML reader with XmlLite, the system's own reader on Windows. A document type declaration
// is parsed only as far as its name: the reading ends there (the callback stops it), and no
// entity is ever expanded beyond a small bound should one be reached all the same.
#include <shlwapi.h>
#include <windows.h>
// The reader's interface id is defined here, not only declared: no import library carries it.
#include <initguid.h>
#include <xmllite.h>

#include <cctype>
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

// A document that ends before its elements are closed, also when the reader itself does not
// say so.
constexpr HRESULT kEndedEarly = static_cast<HRESULT>(MX_E_INPUTEND);

struct FailureWords {
    unsigned long code;
    const char* words;
};
constexpr FailureWords kFailureWords[] = {
    {MX_E_INPUTEND, "the document ends early"},
    {MX_E_ENCODING, "an encoding that cannot be read"},
    {MX_E_ENCODINGSWITCH, "an encoding that cannot be read"},
    {MX_E_ENCODINGSIGNATURE, "an encoding that cannot be read"},
    {WC_E_GREATERTHAN, "a missing \">\""},
    {WC_E_QUOTE, "a missing quote"},
    {WC_E_EQUAL, "a missing \"=\""},
    {WC_E_LESSTHAN, "a \"<\" where none may be"},
    {WC_E_SEMICOLON, "a missing \";\""},
    {WC_E_XMLCHARACTER, "a character XML does not allow"},
    {WC_E_NAMECHARACTER, "a character a name may not have"},
    {NC_E_QNAMECHARACTER, "a character a name may not have"},
    {WC_E_SYNTAX, "a syntax error"},
    {WC_E_XMLDECL, "a fault in the XML declaration"},
    {WC_E_ENCNAME, "an encoding name that is not valid"},
    {WC_E_DIGIT, "a missing digit"},
    {WC_E_ELEMENTMATCH, "an end tag that does not match its start tag"},
    {WC_E_UNIQUEATTRIBUTE, "an attribute given twice"},
    {WC_E_UNDECLAREDENTITY, "an undeclared entity"},
    {WC_E_DTDPROHIBITED, "a document type declaration"},
    {SC_E_MAXENTITYEXPANSION, "entities that expand beyond the limit"},
    {SC_E_MAXELEMENTDEPTH, "elements nested too deep"},
};

std::string failureText(HRESULT code) {
    for (const FailureWords& known : kFailureWords)
        if (known.code == static_cast<unsigned long>(code)) return known.words;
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

// Every whole document has an element and ends with ">" (of its root element's end, or of a
// comment or a processing instruction after it). A document cut elsewhere is not handed to the
// reader: Wine's stops the process at some such cuts (an assertion, at an end inside or just
// after the XML declaration).
bool mayBeWhole(std::string_view xml) {
    const std::size_t last = xml.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos || xml[last] != '>') return false;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos && at + 1 < xml.size();
         at = xml.find('<', at + 1)) {
        const auto next = static_cast<unsigned char>(xml[at + 1]);
        if (std::isalpha(next) || next == '_' || next == ':' || next >= 0x80) return true;
    }
    return false;
}

// The place just past the document's last character, counted as the reader counts.
void noteEnd(XmlReader::State& state, std::string_view xml) {
    const std::size_t lastBreak = xml.rfind('\n');
    state.line = 1;
    for (const char c : xml)
        state.line += c == '\n' ? 1 : 0;
    const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    state.column = static_cast<UINT>(xml.size() - lineStart + 1);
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

bool cancelled(const XmlCallbacks& callbacks) {
    return callbacks.cancel != nullptr && callbacks.cancel->load();
}

// Where a node starts; a reader that gives the same kind of node at the same place twice in a
// row has made no progress (Wine's does so for good at white space that ends a document early).
struct NodePlace {
    XmlNodeType type = XmlNodeType_None;
    UINT line = 0;
    UINT column = 0;
    bool operator==(const NodePlace&) const = default;
};

// The nodes one by one until the document's end, a failure, a stop or a cancel. Every node
// takes at least one character, so a document of N characters has at most N nodes: the loop
// ends after that many reads whatever the reader does. An end with elements still open, or a
// reader that stands still, is a document that ends early.
HRESULT readNodes(XmlReader::State& state, std::string_view xml, const XmlCallbacks& callbacks) {
    IXmlReader* reader = state.reader;
    bool sawElement = false;
    long openElements = 0;
    NodePlace last;
    HRESULT result = S_OK;
    for (std::size_t reads = 0; !state.stopped; ++reads) {
        if (cancelled(callbacks)) {
            state.stopped = true;
            break;
        }
        XmlNodeType type = XmlNodeType_None;
        result = reads > xml.size() ? kEndedEarly : reader->Read(&type);
        if (result != S_OK) break;
        notePosition(state);
        const NodePlace place{type, state.line, state.column};
        if (place == last) {
            result = kEndedEarly;
            break;
        }
        last = place;
        if (type == XmlNodeType_Element) {
            sawElement = true;
            if (reader->IsEmptyElement() == FALSE) ++openElements;
            reportElement(state, callbacks);
        } else if (type == XmlNodeType_EndElement) {
            --openElements;
            callbacks.end(callbacks.user, qualifiedName(reader).c_str());
        } else if (type == XmlNodeType_DocumentType) {
            callbacks.doctype(callbacks.user, qualifiedName(reader).c_str());
        }
    }
    if (result == S_FALSE && (openElements > 0 || !sawElement)) result = kEndedEarly;
    if (FAILED(result)) {
        state.failure = result;
        if (result == kEndedEarly) {
            noteEnd(state, xml);
        } else {
            notePosition(state);
        }
        if (!sawElement) reportUnreadDoctype(state, xml, callbacks);
    }
    return result;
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
    if (!mayBeWhole(xml)) {
        state_->failure = kEndedEarly;
        noteEnd(*state_, xml);
        return false;
    }
    IStream* input =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), static_cast<UINT>(xml.size()));
    if (input == nullptr) {
        state_->failure = E_OUTOFMEMORY;
        return false;
    }
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
    reader->SetProperty(XmlReaderProperty_MaxEntityExpansion, kMaxEntityExpansion);
    HRESULT result = reader->SetInput(input);
    if (SUCCEEDED(result)) result = readNodes(*state_, xml, callbacks);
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
    return failureText(state_->failure);
}

}  // namespace quillo
