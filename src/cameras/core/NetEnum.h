// The walk of the network for its servers, and the computers of this machine's own workgroup.
#pragma once

#include "cameras/core/C_NetComputer.h"
#include "platform/netenum/NetworkBrowser.h"

#include <QStringList>

#include <chrono>
#include <vector>

// Each look-up waits at most perCall; the whole walk (or listing) ends after total, keeping what it
// found. Containers are walked at most maxDepth levels below the start, each once; servers are
// listed, never opened.
struct NetWalkLimits
{
    std::chrono::milliseconds perCall{2000};
    std::chrono::milliseconds total{4000};
    int maxDepth = 4;
};

// Appends the servers under parent (the whole network when null) whose names resolve, depth first,
// in the order the network gives them; a server under two containers is appended twice. True.
bool EnumNetServers(const platform::netenum::NetResource* parent, std::vector<C_NetComputer>& out);
bool EnumNetServers(platform::netenum::NetworkBrowser& browser, const platform::netenum::NetResource* parent,
                    std::vector<C_NetComputer>& out, const NetWalkLimits& limits = {});

// Empties out, then lists the names of the computers of this machine's network context that resolve.
void EnumNeighbourComputers(QStringList& out);
void EnumNeighbourComputers(platform::netenum::NetworkBrowser& browser, QStringList& out,
                            const NetWalkLimits& limits = {});

// A remote name without its two leading backslashes; other names unchanged.
QString StripServerPrefix(const QString& remoteName);
