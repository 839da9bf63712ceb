// The Drelt platform's RPC service. Its generated code, the Thrift compiler's own client among it,
// lives in a namespace of its own, apart from the hand-written TKClient::ServiceClient that numbers
// and reads calls the way the platform requires.

include "drelt.thrift"

namespace cpp Drelt.Platform.TKClient.Generated

service Service {
  drelt.LoginResponse login(1: drelt.LoginRequest req) throws (1: drelt.ServiceError error),
  bool trackEvents(1: string sessionID, 2: list<drelt.AnalyticsEvent> events) throws (1: drelt.ServiceError error),
  drelt.TokenBalance getTokenBalance(1: string sessionID, 2: string walletAddr, 3: string nftID)
      throws (1: drelt.ServiceError error),
  drelt.RewardingWindow getRewardingWindow(1: string sessionID, 2: string nftID) throws (1: drelt.ServiceError error),
}
