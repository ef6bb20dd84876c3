#!/usr/bin/env bash
# No include cycle between libraries, and nothing above the base layer included from it.
exec "$2/scripts/check-layers" -q
