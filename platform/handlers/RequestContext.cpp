/*
 * Ties one turn on the shared service client to a ServiceCall's lifetime: the constructor waits
 * for the turn, the destructor gives it back.
 */
#include "platform/handlers/RequestContext.h"

namespace Drelt::Platform::RequestHandlers {

RequestContext::ServiceCall::ServiceCall(RequestContext& context, engine::CancellationToken token)
    : _context(context), _forward(std::move(token), ForwardStop{_source}) {
    // Begun after _forward is set up, so the caller's token can already stop the wait. If this
    // throws, the destructor does not run and EndServiceCall is not called.
    _client = _context.BeginServiceCall(_source);
}

RequestContext::ServiceCall::~ServiceCall() { _context.EndServiceCall(_client); }

}  // namespace Drelt::Platform::RequestHandlers
