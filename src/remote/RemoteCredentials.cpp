/*
 * Looks up the token and TLS root certificates of a TCP server in the settings folder's servers
 * subfolder, trying the name as given before its host part; each credential comes from the first
 * file that yields it.
 */
#include "RemoteCredentials.h"

#include <fstream>
#include <sstream>

#include "SecretFile.h"
#include "SettingsStore.h"

namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !text.empty();
}

} // namespace

RemoteCredentials LoadRemoteCredentials(const ServerAddress& address) {
    RemoteCredentials credentials;
    // Unix socket addresses carry no Host, so they get empty credentials.
    if (address.Host.empty()) return credentials;
    const std::string folder = SettingsFolder() + "/servers/";
    for (const std::string& name : {address.Name, address.Host}) {
        std::string token, reason;
        if (credentials.Token.empty() && ReadTokenFile(folder + name + ".token", 1, token, reason))
            credentials.Token = std::move(token);
        if (credentials.RootCertificates.empty())
            ReadText(folder + name + ".pem", credentials.RootCertificates);
    }
    return credentials;
}
