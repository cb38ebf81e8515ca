#!/bin/bash
echo "secfacts: end-to-end test not written yet" >&2
exit 1
