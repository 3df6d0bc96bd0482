#pragma once

#include <string>

/// The cloud service, which serves the cloud folder to the signed-in user as their one group: takes
/// a call of idl/sorn.thrift in the binary protocol and gives the reply. Safe on any thread.
std::string serveCloudFolder(const std::string &call);
