#!/bin/bash
echo "bizledgr: end-to-end test not written yet" >&2
exit 1
