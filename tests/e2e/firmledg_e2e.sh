#!/bin/bash
echo "firmledg: end-to-end test not written yet" >&2
exit 1
