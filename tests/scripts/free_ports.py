#!/usr/bin/env python3
# python3 free_ports.py COUNT: COUNT UDP ports for a check's games, peers and
# tools, on one line, distinct and each free on every address when picked.
#
# They lie below the system's ephemeral range: the system hands ports in it to
# any socket that sends before it binds (the games' own senders, every check's
# clients), and one of those could take a port between its pick here and the
# check's bind. Checks side by side pick at random in the rest, each making
# sure of its own ports, so that two seldom meet and a port one holds is never
# given to another.
import random
import socket
import sys

count = int(sys.argv[1])
with open("/proc/sys/net/ipv4/ip_local_port_range") as ranges:
    ephemeral = int(ranges.read().split()[0])
held = []
for _ in range(10000):
    if len(held) == count:
        break
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.bind(("0.0.0.0", random.randrange(10000, ephemeral)))
    except OSError:
        probe.close()
        continue
    held.append(probe)
if len(held) < count:
    sys.exit("free_ports.py: no %d free UDP ports below %d" % (count, ephemeral))
ports = [probe.getsockname()[1] for probe in held]
# Given back before they are told: a check reads the line while this program
# may still be ending, and binds at once.
for probe in held:
    probe.close()
print(*ports, flush=True)
