#include "server/stand_in_server.h"

#include <X11/Xproto.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace qor::standin {
namespace {

/// `action`, with each of its replies passed on through `answer`.
Action followedBy(Action action, decltype(Action::answer) answer) {
    if (!action.answer) {
        action.answer = std::move(answer);
    } else if (answer) {
        action.answer = [first = std::move(action.answer),
                         answer = std::move(answer)](WireBytes reply) {
            Packets all;
            for (WireBytes& packet : first(std::move(reply))) {
                const Packets more =
                    packet.at<BYTE>(0) == X_Reply ? answer(packet.pad()) : Packets{packet};
                all.insert(all.end(), more.begin(), more.end());
            }
            return all;
        };
    }
    return action;
}

}  // namespace

StandInServer::StandInServer(const HeadlessServer& realServer, StandInOptions options)
    : StandInServer(realServer.displayName(), std::move(options)) {}

StandInServer::StandInServer(std::string realServerName, StandInOptions options)
    : realServerName_(std::move(realServerName)),
      wakeUp_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "eventfd"),
      workstation_(realServerName_, std::move(options), [this] { notifyWindowMoved(); }),
      thread_(&StandInServer::serve, this) {}

StandInServer::~StandInServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
}

void StandInServer::onGlx(int minorOpcode, Script script) {
    addRule(
        [this, minorOpcode](const WireRequest& request) {
            return isGlx(request) && request.minorOpcode() == minorOpcode;
        },
        std::move(script));
}

void StandInServer::onVendor(uint32_t vendorCode, Script script) {
    addRule(
        [this, vendorCode](const WireRequest& request) {
            return isGlx(request) && request.vendorCode() == vendorCode;
        },
        std::move(script));
}

void StandInServer::onMajor(int majorOpcode, Script script) {
    addRule(
        [majorOpcode](const WireRequest& request) { return request.majorOpcode() == majorOpcode; },
        std::move(script));
}

void StandInServer::addRule(std::function<bool(const WireRequest&)> matches, Script script) {
    const std::lock_guard lock(mutex_);
    rules_.push_back({std::move(matches), std::make_shared<Script>(std::move(script))});
}

void StandInServer::clearScripts() {
    const std::lock_guard lock(mutex_);
    rules_.clear();
}

std::vector<WireRequest> StandInServer::takeLog() {
    const std::lock_guard lock(mutex_);
    return std::exchange(log_, {});
}

void StandInServer::sendEvent(glx::Event event) {
    const std::lock_guard lock(mutex_);
    for (Connection& connection : connections_)
        connection.relay.sendEvent(glxCodes().firstEvent + event);
    wake();
}

void StandInServer::notifyWindowMoved() {
    for (Connection& connection : connections_) {
        if (connection.memory.followsWindows) {
            connection.relay.sendEvent(glxCodes().firstEvent + glx::kConfigurationNotify);
        }
    }
}

void StandInServer::wake() const { eventfd_write(wakeUp_.get(), 1); }

bool StandInServer::isGlx(const WireRequest& request) const {
    return request.majorOpcode() == glxCodes().majorOpcode;
}

void StandInServer::serve() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        std::vector<pollfd> interests{{listener_.socket.get(), POLLIN}, {wakeUp_.get(), POLLIN}};
        for (const Connection& connection : connections_) {
            for (const pollfd& interest : connection.interests()) interests.push_back(interest);
        }
        lock.unlock();
        poll(interests.data(), interests.size(), -1);
        eventfd_t wakeUps = 0;
        if (interests[1].revents) eventfd_read(wakeUp_.get(), &wakeUps);
        lock.lock();

        if (interests[0].revents) acceptClient();
        connections_.remove_if([](Connection& connection) { return !connection.transfer(); });
    }
}

void StandInServer::acceptClient() {
    try {
        FileDescriptor client(accept4(listener_.socket.get(), nullptr, nullptr, SOCK_CLOEXEC),
                              "accept");
        Connection& connection = connections_.emplace_back(
            Connection{std::move(client), connectToDisplay(realServerName_)});
        connection.relay =
            Relay([this, &connection](
                      const WireRequest& request) { return decide(request, connection.memory); },
                  workstation_.xVendor());
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "stand-in server: turned a client away: %s\n", error.what());
    }
}

Action StandInServer::decide(const WireRequest& request, ClientMemory& client) {
    if (workstation_.options().keepLog && isGlx(request)) log_.push_back(request);
    try {
        return applyScripts(request, client);
    } catch (const std::out_of_range&) {
        return Action::error(request, BadLength);
    }
}

Action StandInServer::applyScripts(const WireRequest& request, ClientMemory& client) {
    const auto rule = std::find_if(rules_.rbegin(), rules_.rend(), [&](const Rule& candidate) {
        return candidate.matches(request);
    });
    if (rule == rules_.rend()) return workstation_.decide(request, client);

    // Held apart from the rules, which the script may change.
    const std::shared_ptr<Script> script = rule->script;
    Action scripted = (*script)(request);
    if (scripted.substitute || scripted.needsRoundTrip) return scripted;
    return followedBy(workstation_.decide(request, client), std::move(scripted.answer));
}

}  // namespace qor::standin
