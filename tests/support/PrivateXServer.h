#pragma once

#include <QByteArray>
#include <QProcess>

namespace nachtwerk::testing {

// An Xvfb display of the test's own, with DISPLAY pointed at it for this
// process and its children while it lives (a free display number is chosen
// by Xvfb itself). Throws std::runtime_error when Xvfb does not start.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    QByteArray display() const { return display_; }

private:
    QProcess server_;
    QByteArray display_;
    QByteArray previousDisplay_;
    bool hadPreviousDisplay_ = false;
};

}  // namespace nachtwerk::testing
