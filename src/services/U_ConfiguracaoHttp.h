#pragma once
// How the outside-service clients call out, from the installation's settings:
//   "HTTP TIMEOUT"            seconds for a whole exchange (30)
//   "HTTP CONNECT TIMEOUT"    seconds to connect (10)
//   "HTTP BASIC PLAIN HOSTS"  hosts, separated by commas, to which Basic credentials may go over
//                             plain http: test hosts only (none)

#include "platform/net/http_client.h"

nexor::net::HttpOptions OpcoesHttp();
