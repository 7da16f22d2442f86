#pragma once
// The command line of eurobudget-dev-server:
//   serve --db FILE [--host 127.0.0.1] [--port N] --client-id ID [--client-secret SECRET]
//         [--token-lifetime SECONDS] [--refresh-token-lifetime SECONDS] [--payload-limit BYTES]
//       The secret may instead come from the environment variable EB_DEV_CLIENT_SECRET, so it
//       need not show in the process list. The first line of standard output is the port.
//   add-user --db FILE USERNAME          (the password is read from standard input)
//   add-account --db FILE USERNAME IDENTIFIER FIRST LAST
//   list-actions --db FILE [USERNAME]    (one JSON object per line)
#include <iosfwd>
#include <string>
#include <vector>

namespace DevBackend {

// Runs one command; returns the process exit code. `serve` returns after SIGINT or SIGTERM.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace DevBackend
