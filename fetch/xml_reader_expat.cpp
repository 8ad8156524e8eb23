// The XML reader with expat.
#include <expat.h>

#include "fetch/xml_reader.h"

namespace quillo {

// Passed to expat as its user data, so the handlers can reach the parser and the caller's
// callbacks. `stopped` tells a deliberate stop from a document that is not well-formed.
struct XmlReader::State {
    XML_Parser parser = nullptr;
    const XmlCallbacks* callbacks = nullptr;
    bool stopped = false;
};

namespace {

// A cancel stops the parser at the next element, start or end.
bool stopIfCancelled(XmlReader::State& state) {
    const std::atomic<bool>* cancel = state.callbacks->cancel;
    if (cancel == nullptr || !cancel->load()) return false;
    state.stopped = true;
    // XML_FALSE makes the stop final: the parse is aborted and cannot be resumed.
    XML_StopParser(state.parser, XML_FALSE);
    return true;
}

void XMLCALL forwardStart(void* data, const char* name, const char** attributes) {
    auto& state = *static_cast<XmlReader::State*>(data);
    if (stopIfCancelled(state)) return;
    state.callbacks->start(state.callbacks->user, name, attributes);
}

void XMLCALL forwardEnd(void* data, const char* name) {
    auto& state = *static_cast<XmlReader::State*>(data);
    if (stopIfCancelled(state)) return;
    state.callbacks->end(state.callbacks->user, name);
}

// Runs before the declaration's internal subset is read, so a callback that stops here does so
// ahead of any entity declared there. A cancel is not looked at until the next element.
void XMLCALL forwardDoctype(void* data, const char* name, const char*, const char*, int) {
    auto& state = *static_cast<XmlReader::State*>(data);
    state.callbacks->doctype(state.callbacks->user, name);
}

}  // namespace

XmlReader::XmlReader() : state_(std::make_unique<State>()) {
    // With no encoding named, expat goes by the document's own byte order mark or declaration,
    // else UTF-8.
    state_->parser = XML_ParserCreate(nullptr);
}

XmlReader::~XmlReader() {
    if (state_->parser != nullptr) XML_ParserFree(state_->parser);
}

bool XmlReader::ready() const {
    return state_->parser != nullptr;
}

// Needs ready() to be true and start, end and doctype all set, as they are called without a null
// check. A reader serves one document: `stopped` is never reset, and the parse is marked as final.
bool XmlReader::read(std::string_view xml, const XmlCallbacks& callbacks) {
    state_->callbacks = &callbacks;
    XML_SetUserData(state_->parser, state_.get());
    XML_SetElementHandler(state_->parser, forwardStart, forwardEnd);
    XML_SetStartDoctypeDeclHandler(state_->parser, forwardDoctype);
    return XML_Parse(state_->parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) ==
               XML_STATUS_OK &&
           !state_->stopped;
}

void XmlReader::stop() {
    state_->stopped = true;
    XML_StopParser(state_->parser, XML_FALSE);
}

long XmlReader::line() const {
    return static_cast<long>(XML_GetCurrentLineNumber(state_->parser));
}

long XmlReader::column() const {
    return static_cast<long>(XML_GetCurrentColumnNumber(state_->parser));
}

std::string XmlReader::error() const {
    // Without this, a stop would be reported with expat's own text for an aborted parse.
    if (state_->stopped) return {};
    return XML_ErrorString(XML_GetErrorCode(state_->parser));
}

}  // namespace quillo
