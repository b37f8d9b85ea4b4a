#!/usr/bin/env python3
"""form_page.py N: a page of N text inputs with a word between them."""
import sys

n = int(sys.argv[1])
print("<html><body><form>")
for i in range(n):
    print(f"Campo {i}: <input name=c{i} value=v{i}>")
print("</form></body></html>")
