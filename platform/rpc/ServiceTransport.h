#pragma once

#include <thrift/transport/TVirtualTransport.h>

#include "engine/platform/Background.h"

namespace Drelt::Platform::TKClient {

// The Thrift transport under the service client, which opens it, sends each call with a token
// that may cancel the request in flight, and disposes of it. The defaults are plain Thrift's: a
// transport that cannot cancel a request in flight sends it whole; a token already cancelled
// opens nothing. A transport derives from TVirtualTransport<Itself, ServiceTransport>.
class ServiceTransport : public apache::thrift::transport::TTransportDefaults {
public:
    // Opens the transport when it reports itself closed.
    virtual void Open(engine::CancellationToken token) {
        if (token.stop_requested()) {
            throw engine::OperationCancelled();
        }
        if (!isOpen()) {
            open();
        }
    }
    // Sends what was written; cancelling the token from another thread may end the request.
    virtual void Flush(engine::CancellationToken) { flush(); }
    // Releases the transport for good.
    virtual void Dispose() { close(); }
};

}  // namespace Drelt::Platform::TKClient
