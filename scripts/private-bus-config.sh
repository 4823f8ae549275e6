#!/usr/bin/env bash
# Prints the configuration of a private session bus for the checks: it
# listens in FOLDER, lets every local client in, and activates services from
# SERVICES when given. Nothing reaches the user's session bus.
# Usage: scripts/private-bus-config.sh FOLDER [SERVICES]
set -euo pipefail
folder=${1:?usage: $0 FOLDER [SERVICES]}
services=${2:-}
cat <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$folder</listen>
${services:+  <servicedir>$services</servicedir>
}  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
