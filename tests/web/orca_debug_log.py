# Starts Orca with its debug output written a line at a time, so that every utterance is in
# the file as soon as Orca speaks it, and nothing is lost when Orca is stopped. Arguments go
# to Orca as they are.
import builtins
import runpy
import sys

_open = builtins.open


def _line_buffered(file, mode='r', *args, **kwargs):
    if 'w' in mode and str(file).endswith('.log'):
        kwargs['buffering'] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered
sys.argv = ['orca'] + sys.argv[1:]
runpy.run_path('/usr/bin/orca', run_name='__main__')
